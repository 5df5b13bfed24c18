#pragma once
// Where a command-line run writes: its standard output and error, which for a program of the
// windows subsystem are either what the starting shell redirected them to, or else the console
// of the process that started it, attached to for the run.

#include <windows.h>

#include <optional>
#include <string_view>

#include "ui/Handles.h"

class CliOutput {
 public:
  virtual ~CliOutput() = default;
  // Texts are UTF-8.
  virtual void Out(std::string_view text) = 0;
  virtual void Err(std::string_view text) = 0;
};

class ConsoleOutput final : public CliOutput {
 public:
  // Takes the standard handles; where one leads nowhere (the usual case for a windows program
  // started from a console), attaches to the parent's console and writes there. With neither,
  // output goes nowhere: a run from a shortcut still ends with its exit code.
  ConsoleOutput();
  void Out(std::string_view text) override { Write(out_, text); }
  void Err(std::string_view text) override { Write(err_, text); }

 private:
  // A console takes UTF-16 through WriteConsoleW, whatever its code page; a file or pipe takes
  // the UTF-8 bytes.
  static void Write(HANDLE handle, std::string_view text);

  HANDLE out_ = nullptr;
  HANDLE err_ = nullptr;
  std::optional<FileHandle> console_;
};
