// Small helpers shared by every test program.
#pragma once

#include <string>
#include <vector>

#include "orv/platform.h"

// The build's data directory (generated textures, models, sounds, levels) and the
// folder of hand-made test fixtures.
std::string DataPath(const std::string& name);
std::string FixturePath(const std::string& name);
std::string BinPath(const std::string& name);

// A fresh temporary directory, removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<unsigned char> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Records every message the program shows (caption and text, Windows-1250) instead of
// printing it, for the lifetime of the object.
struct CapturedMessage {
  std::string text;
  std::string caption;
  MESSAGEICON icon;
};
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  const std::vector<CapturedMessage>& messages() const;
  void clear();
};
