// Started by "./build.sh run" until the set-up utility is built.
#include <cstdio>

int main()
{
    std::puts("PosUtility is not built yet: this build holds the platform layer only.\n"
              "Run \"./build.sh test\" to build and test what exists.");
    return 0;
}
