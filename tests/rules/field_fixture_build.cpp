// The shared field fixture lives with the field tests; each test program is built from its own folder,
// so this program compiles the fixture's definitions here.
#include "../field/field_fixture.cpp"
