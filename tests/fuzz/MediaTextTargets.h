// The readers of the small media files: lyrics (.lrc, ANSI and UTF-16), the ID3v1 tag of an MP3
// file and the UI string dictionary (ANSI and UTF-16). Each input is written to a file and read
// from there, as the programs read them.
#pragma once
#include "tests/book/ScratchFolder.h"
#include "tests/fuzz/FuzzTarget.h"

class LyricTarget : public FuzzTarget {
 public:
  std::string Name() const override { return "lrc"; }
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;

 private:
  ScratchFolder folder_;
};

class Id3v1Target : public FuzzTarget {
 public:
  std::string Name() const override { return "id3v1"; }
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;

 private:
  ScratchFolder folder_;
};

class DictionaryTarget : public FuzzTarget {
 public:
  std::string Name() const override { return "dictionary"; }
  std::vector<FuzzSeed> MakeSeeds() override;
  void Run(const std::vector<BYTE>& input) override;

 private:
  ScratchFolder folder_;
};
