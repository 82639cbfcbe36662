// A library that says which one it is, built once for each name.
const char* BundleName(void)
{
    return BUNDLE_NAME;
}
