// The resource generator: every texture, model, sound and level the programs read is
// written by these writers, deterministically, into the data directory.
#pragma once

#include <string>

using ResourceWriter = void (*)(const std::string& dataDir);

// Writers register themselves from their own files; main runs them in name order.
struct ResourceRegistration {
  ResourceRegistration(const char* name, ResourceWriter writer);
};

#define ORV_RESOURCE_WRITER(name, fn) static const ResourceRegistration name##_registration(#name, fn)
