# The libraries of the web build, under the same target names as the desktop build's packages:
# SDL2, Bullet, FreeType and SQLite built by scripts/build-web-deps into RR_WEB_DEPS; OpenAL,
# WebGL 2 and IndexedDB files from emscripten; the header-only libraries from the system.
set(RR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Libraries built by scripts/build-web-deps")
if(NOT EXISTS "${RR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${RR_WEB_DEPS}: run scripts/build-web-deps first (make web does)")
endif()

function(rr_web_library target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM L_LIBS PREPEND "${RR_WEB_DEPS}/lib/")
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${L_LIBS}"
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}" INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
endfunction()

# Only the headers of the system's header-only libraries: the rest of /usr/include is the desktop's.
set(rr_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${rr_host_headers}")
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS "${rr_host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${rr_host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

rr_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${RR_WEB_DEPS}/include/SDL2")
rr_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES "${RR_WEB_DEPS}/include/bullet")
rr_web_library(Freetype::Freetype LIBS libfreetype.a INCLUDES "${RR_WEB_DEPS}/include/freetype2")
rr_web_library(SQLite::SQLite3 INCLUDES "${RR_WEB_DEPS}/include" LIBS libsqlite3.a)
rr_web_library(OpenAL::OpenAL OPTIONS -lopenal)
rr_web_library(PkgConfig::GLES OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1)
rr_web_library(Threads::Threads)
rr_web_library(glm::glm INCLUDES "${rr_host_headers}")
rr_web_library(nlohmann_json::nlohmann_json INCLUDES "${rr_host_headers}")
rr_web_library(CLI11::CLI11 INCLUDES "${rr_host_headers}")

# libc++ 13 keeps the coroutine traits in std::experimental (see platform/engine/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
