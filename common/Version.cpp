/*
 * Keeps the version text out of the header that declares its getter.
 */
#include "common/Version.h"

namespace pellomar {

const char* versionString() { return "0.1.0"; }

}  // namespace pellomar
