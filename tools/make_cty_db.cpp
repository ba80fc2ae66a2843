// Converts a country file in the CTY.DAT format into the "cty.db" read by the country lookup.
// Usage: make_cty_db <cty.dat> <cty.db>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "logbook/cty_dat.h"

// Exits with 2 on wrong arguments and with 1 on a read, parse or write failure, naming the failing
// file with the parser's or writer's message.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <cty.dat> <cty.db>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The iterators read the stream buffer directly, so this catches a file that could not be
  // opened, which sets failbit without eof; an empty readable file is left to the parser.
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "make_cty_db: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string error;
  const auto data = rigpanel::logbook::parse_cty_dat(text, error);
  if (!data) {
    std::fprintf(stderr, "make_cty_db: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!rigpanel::logbook::write_cty_db(*data, argv[2], error)) {
    std::fprintf(stderr, "make_cty_db: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  std::printf("make_cty_db: %zu entities, %zu prefixes and calls\n", data->entities.size(),
              data->prefixes.size());
  return 0;
}
