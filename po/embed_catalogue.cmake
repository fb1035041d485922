# cmake -DINPUT=file.mo -DOUTPUT=file.cpp -DFUNCTION=name -P embed_catalogue.cmake
#
# Writes a C++ source that defines `generator::FUNCTION()`, the bytes of the
# compiled catalogue INPUT, so that a program holds the catalogue whatever is
# installed where.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Made by the build from a compiled message catalogue; not edited by hand.
#include <span>

namespace generator {
namespace {
constexpr unsigned char catalogue[] = {
  ${bytes}
};
}  // namespace

std::span<const unsigned char> ${FUNCTION}() { return catalogue; }

}  // namespace generator
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
