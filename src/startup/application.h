// The program's run from process entry to exit: diagnostic switches, the lock
// wrapper, the single-instance test, the start-up forms, the main window's
// start-up, the message loop and the clean-up. Main-thread-only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/automatisering.h"
#include "ui/helmrod_application.h"
#include "ui/registry.h"
#include "ui/single_instance.h"

// The application title; also the main window's title until it sets its own.
inline constexpr const char* kApplicationTitle = "Helmrod - Gratis stamboomprogramma";

class Application {
 public:
  explicit Application(HelmrodApplication& qt);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the program with the raw command line (see app/command_line.h) and
  // returns the exit code, always 0. A start that finds a running instance
  // asks it to restore its window and returns at once.
  int Run(const std::string& command_line);
  // Runs the scenario of the automation switch alongside (test-only).
  void ZetAutomatisering(AutomatiseringOpties opties) { automatisering_ = std::move(opties); }

 private:
  void CreateForms();
  template <class Form>
  void CreateForm(Form*& global);
  void DestroyForms();
  void CleanUp();

  HelmrodApplication& qt_;
  std::unique_ptr<SingleInstance> instance_;
  std::optional<AutomatiseringOpties> automatisering_;
  std::unique_ptr<IniRegister> register_;  // remembered answers, language
  // Each entry deletes one start-up form and clears its global; run in reverse.
  std::vector<std::function<void()>> destroy_forms_;
};
