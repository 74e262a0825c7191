// Entry point of the `zorvane` executable. The shells grow in this folder.
#include <cstdio>

int main()
{
    std::printf("zorvane: shell not built yet\n");
    return 0;
}
