#include "server/demo/DemoAreas.h"

namespace tallora::server {

void AddProcessingDemo(DemoContext&) {}

} // namespace tallora::server
