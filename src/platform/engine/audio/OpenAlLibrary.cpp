#include "platform/engine/audio/OpenAlLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include "platform/engine/Log.h"

namespace rr {
namespace {

// The functions the game calls, as the library gives them.
struct Table {
  // Set on the first attempt whether or not it works, so a failed load is neither repeated nor
  // logged again.
  bool tried = false;
  // Stays null until every function is found; it alone says whether the pointers below may be
  // called.
  void* library = nullptr;
  LPALGETERROR getError = nullptr;
  LPALGENSOURCES genSources = nullptr;
  LPALDELETESOURCES deleteSources = nullptr;
  LPALSOURCEF sourcef = nullptr;
  LPALSOURCEI sourcei = nullptr;
  LPALGETSOURCEF getSourcef = nullptr;
  LPALGETSOURCEI getSourcei = nullptr;
  LPALSOURCEPLAY sourcePlay = nullptr;
  LPALSOURCESTOP sourceStop = nullptr;
  LPALSOURCEPAUSE sourcePause = nullptr;
  LPALGENBUFFERS genBuffers = nullptr;
  LPALDELETEBUFFERS deleteBuffers = nullptr;
  LPALBUFFERDATA bufferData = nullptr;
  LPALCCREATECONTEXT createContext = nullptr;
  LPALCMAKECONTEXTCURRENT makeContextCurrent = nullptr;
  LPALCDESTROYCONTEXT destroyContext = nullptr;
  LPALCOPENDEVICE openDevice = nullptr;
  LPALCCLOSEDEVICE closeDevice = nullptr;
  LPALCGETSTRING getString = nullptr;
};

Table& table() {
  static Table t;
  return t;
}

// F comes from the table field, so each address gets the type the OpenAL headers give that
// function.
template <typename F>
bool resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

// The table once the library is open, or null.
const Table* al() {
  Table& t = table();
  if (!t.tried) OpenAlLibrary::Load();
  return t.library ? &t : nullptr;
}

}  // namespace

bool OpenAlLibrary::Load() {
  Table& t = table();
  if (t.tried) return t.library != nullptr;
  t.tried = true;
  void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror may give null, from which no std::string can be built, and its text lasts only until
    // a later dl call.
    const char* why = dlerror();
    Log::Warning(std::string("sound: OpenAL cannot be opened (") + (why ? why : "unknown") + "); the game stays silent");
    return false;
  }
  const bool all = resolve(library, "alGetError", t.getError) && resolve(library, "alGenSources", t.genSources) &&
                   resolve(library, "alDeleteSources", t.deleteSources) && resolve(library, "alSourcef", t.sourcef) &&
                   resolve(library, "alSourcei", t.sourcei) && resolve(library, "alGetSourcef", t.getSourcef) &&
                   resolve(library, "alGetSourcei", t.getSourcei) && resolve(library, "alSourcePlay", t.sourcePlay) &&
                   resolve(library, "alSourceStop", t.sourceStop) && resolve(library, "alSourcePause", t.sourcePause) &&
                   resolve(library, "alGenBuffers", t.genBuffers) && resolve(library, "alDeleteBuffers", t.deleteBuffers) &&
                   resolve(library, "alBufferData", t.bufferData) && resolve(library, "alcCreateContext", t.createContext) &&
                   resolve(library, "alcMakeContextCurrent", t.makeContextCurrent) &&
                   resolve(library, "alcDestroyContext", t.destroyContext) && resolve(library, "alcOpenDevice", t.openDevice) &&
                   resolve(library, "alcCloseDevice", t.closeDevice) && resolve(library, "alcGetString", t.getString);
  if (!all) {
    Log::Warning("sound: the OpenAL library lacks a function the game uses; the game stays silent");
    // Some fields may already point into the library being closed; t.library is still null, so
    // al() does not hand them out.
    dlclose(library);
    return false;
  }
  t.library = library;
  return true;
}

bool OpenAlLibrary::loaded() { return table().library != nullptr; }

}  // namespace rr

// The stand-ins. Each passes the call on, or does nothing (and answers "nothing there") when the
// library is missing.
using rr::al;

extern "C" {

ALenum AL_APIENTRY alGetError(void) { return al() ? al()->getError() : AL_NO_ERROR; }
void AL_APIENTRY alGenSources(ALsizei n, ALuint* sources) {
  if (al()) al()->genSources(n, sources);
}
void AL_APIENTRY alDeleteSources(ALsizei n, const ALuint* sources) {
  if (al()) al()->deleteSources(n, sources);
}
void AL_APIENTRY alSourcef(ALuint source, ALenum param, ALfloat value) {
  if (al()) al()->sourcef(source, param, value);
}
void AL_APIENTRY alSourcei(ALuint source, ALenum param, ALint value) {
  if (al()) al()->sourcei(source, param, value);
}
// Without the library the value is left untouched, so a caller needs a starting value of its own
// before reading it.
void AL_APIENTRY alGetSourcef(ALuint source, ALenum param, ALfloat* value) {
  if (al()) al()->getSourcef(source, param, value);
}
void AL_APIENTRY alGetSourcei(ALuint source, ALenum param, ALint* value) {
  if (al()) al()->getSourcei(source, param, value);
}
void AL_APIENTRY alSourcePlay(ALuint source) {
  if (al()) al()->sourcePlay(source);
}
void AL_APIENTRY alSourceStop(ALuint source) {
  if (al()) al()->sourceStop(source);
}
void AL_APIENTRY alSourcePause(ALuint source) {
  if (al()) al()->sourcePause(source);
}
void AL_APIENTRY alGenBuffers(ALsizei n, ALuint* buffers) {
  if (al()) al()->genBuffers(n, buffers);
}
void AL_APIENTRY alDeleteBuffers(ALsizei n, const ALuint* buffers) {
  if (al()) al()->deleteBuffers(n, buffers);
}
void AL_APIENTRY alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
  if (al()) al()->bufferData(buffer, format, data, size, freq);
}
ALCcontext* ALC_APIENTRY alcCreateContext(ALCdevice* device, const ALCint* attrlist) {
  return al() ? al()->createContext(device, attrlist) : nullptr;
}
ALCboolean ALC_APIENTRY alcMakeContextCurrent(ALCcontext* context) {
  return al() ? al()->makeContextCurrent(context) : ALC_FALSE;
}
void ALC_APIENTRY alcDestroyContext(ALCcontext* context) {
  if (al()) al()->destroyContext(context);
}
ALCdevice* ALC_APIENTRY alcOpenDevice(const ALCchar* devicename) {
  return al() ? al()->openDevice(devicename) : nullptr;
}
ALCboolean ALC_APIENTRY alcCloseDevice(ALCdevice* device) { return al() ? al()->closeDevice(device) : ALC_FALSE; }
const ALCchar* ALC_APIENTRY alcGetString(ALCdevice* device, ALCenum param) {
  return al() ? al()->getString(device, param) : nullptr;
}

}  // extern "C"
