// Lorrimax entry point.  For now only the command-line modes exist.
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("lorrimax %s\n", LMX_VERSION);
            return 0;
        }
    }
    std::fprintf(stderr, "usage: lorrimax --version\n");
    return 2;
}
