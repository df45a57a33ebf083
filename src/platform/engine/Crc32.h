#pragma once
// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320): run records and PNG chunks use it.
#include <cstdint>
#include <string_view>

namespace rr {

uint32_t Crc32(std::string_view bytes);

}  // namespace rr
