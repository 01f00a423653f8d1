#include "server/demo/DemoAreas.h"

namespace tallora::server {

void AddStartupDemo(DemoContext&) {}

} // namespace tallora::server
