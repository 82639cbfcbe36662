#include "Fuzzer.h"

#include "support/Files.h"

#include <vector>

// Gives a fuzz target every file of a folder.
int main(int argc, char** argv)
{
    fuzz::Require(argc == 2 && test::CountEntries(argv[1]) > 0, "the argument is a folder of inputs");
    for (const test::fs::path& file : test::fs::directory_iterator(argv[1])) {
        std::fprintf(stderr, "%s\n", file.c_str());
        // A block of the exact size, so that the sanitizer sees a read past its end.
        const std::string text = test::ReadFile(file);
        const std::vector<uint8_t> input(text.begin(), text.end());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
}
