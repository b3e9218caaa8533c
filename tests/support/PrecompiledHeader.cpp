// The program that makes the one precompiled header every test program compiles with (Qt, the standard
// library and GoogleTest); it is built, never run.
int main()
{
    return 0;
}
