// Writes preferences from a process of its own, as another host of the same user would.
//   preference_writer DOMAIN KEY...        writes "value of KEY" under each KEY in turn, says "refused KEY" of each
//                                          write that answers false, and then exits with 1 if any did
//   preference_writer --forever DOMAIN KEY writes KEY again and again, until it is killed
#include "platform/Preferences.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const bool forever = argc > 1 && std::string_view(argv[1]) == "--forever";
    if (argc < (forever ? 4 : 3))
        return 2;
    const std::string domain = argv[forever ? 2 : 1];
    int refused = 0;
    do {
        for (int index = forever ? 3 : 2; index < argc; ++index) {
            if (!platform::WritePreference(domain, argv[index], std::string("value of ") + argv[index])) {
                std::printf("refused %s\n", argv[index]);
                ++refused;
            }
        }
        std::fflush(stdout);
    } while (forever);
    return refused > 0;
}
