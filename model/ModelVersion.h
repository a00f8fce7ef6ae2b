#pragma once

// Version of the configuration model library, compiled in from the build.
const char* ModelVersionString();
