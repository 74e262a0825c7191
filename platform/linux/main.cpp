// Entry point of the `zorvane` executable.
#include <cstdio>

int main()
{
    return 0;
}
