#pragma once
// The outline of a whole file read on one thread, from its start to its end.

#include <functional>
#include <string>

#include "dom/outline/outline.h"

namespace dom {

// read_outline on one thread: the whole file through one parser.
bool read_outline_serial(const std::string& path, const std::function<void(const OutlineElement&)>& use);
bool read_outline_serial(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use);

}  // namespace dom
