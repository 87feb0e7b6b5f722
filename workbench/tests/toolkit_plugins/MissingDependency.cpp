// Built away from every run-time search path of BrokenToolkit.
__attribute__((visibility("default"))) int probeMissingDependencyValue()
{
    return 1;
}
