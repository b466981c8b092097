#include <cstdio>
int main() { std::puts("cascade"); return 0; }
