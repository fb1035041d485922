#include "generator/entry_file_name.h"

#include <cstdio>

namespace generator {

std::string entry_file_name(std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "a%03zu.html", number);
  return name;
}

}  // namespace generator
