// Program-wide flags of the main window that engine code and other windows
// test. Main-thread only.
#pragma once

// The program is closing (the window closed or the session ends): rebuilds
// and completion handlers do nothing once it is set.
extern bool ProgrammaStopt;

// The window's controls are being filled by the program itself: change and
// click handlers ignore what they see while it is set.
extern bool VensterVullen;

// From the program's start until TFrmPersoon::Startup has finished: the
// layout handlers of the main window do nothing meanwhile.
extern bool OpstartBezig;

// The start-up update check found newer versions; the idle driver shows them.
extern bool ToonAutoUpdate;

// Sets VensterVullen for one scope and restores the previous value.
class VensterVullenScope {
 public:
  VensterVullenScope() : vorige_(VensterVullen) { VensterVullen = true; }
  ~VensterVullenScope() { VensterVullen = vorige_; }
  VensterVullenScope(const VensterVullenScope&) = delete;
  VensterVullenScope& operator=(const VensterVullenScope&) = delete;

 private:
  bool vorige_;
};
