/*
 * Gives tests their paths, scratch directories, whole-file reads and writes, and a record of shown
 * messages. The message hook is a plain function with no object behind it, so the messages sit in
 * one vector shared by every MessageCapture; use one at a time, as a new one clears the record and
 * the end of either removes the hook.
 */
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string DataPath(const std::string& name) { return std::string(ORV_DATA_DIR) + "/" + name; }
std::string FixturePath(const std::string& name) { return std::string(ORV_FIXTURE_DIR) + "/" + name; }
std::string BinPath(const std::string& name) { return std::string(ORV_BIN_DIR) + "/" + name; }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvtest-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away write permission, which would block the removal of the entries. The
  // error code forms keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {
std::vector<CapturedMessage> g_captured;
bool CaptureHook(const char* text, const char* caption, MESSAGEICON icon) {
  g_captured.push_back({text ? text : "", caption ? caption : "", icon});
  return true;
}
}  // namespace

MessageCapture::MessageCapture() {
  g_captured.clear();
  SetMessageHook(CaptureHook);
}
MessageCapture::~MessageCapture() { SetMessageHook(nullptr); }
const std::vector<CapturedMessage>& MessageCapture::messages() const { return g_captured; }
void MessageCapture::clear() { g_captured.clear(); }
