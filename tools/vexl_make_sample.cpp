// Writes the sample configuration root the position program runs on.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/SampleConfig.h"

int main(int argc, char** argv) {
    // A lone --help prints the usage to stdout and returns 0; any other argument count prints it
    // to stderr and returns 2. Since --help also has argc 2, argc alone tells the two apart here.
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: vexl-make-sample ROOT\n"
                     "Writes a sample configuration (system map, screen group \"%s\" with three full\n"
                     "screens and a pop-up) under the folder ROOT.\n",
                     std::string(kSampleGroup).c_str());
        return argc == 2 ? 0 : 2;
    }
    std::string error;
    if (!WriteSampleRoot(argv[1], error)) {
        std::fprintf(stderr, "vexl-make-sample: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
