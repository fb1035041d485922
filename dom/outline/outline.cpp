/*
 * Forwards both overloads to read_outline_serial unchanged; the path form first opens an
 * InputFile, a temporary that lives until the read returns.
 */
#include "dom/outline/outline.h"

#include "dom/outline/outline_serial.h"
#include "platform/input_file.h"

namespace dom {

bool read_outline(const std::string& path, const std::function<void(const OutlineElement&)>& use) {
  return read_outline_serial(platform::InputFile::open(path), use);
}

bool read_outline(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use) {
  return read_outline_serial(file, use);
}

}  // namespace dom
