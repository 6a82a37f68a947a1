#pragma once

namespace kvor {

// What the desktop program and kvor-cli do differently on Windows; elsewhere these do nothing.

// Marks the program as running for as long as the returned object lives, so that the installer
// can ask for it to be closed first.
class RunningMark {
public:
    RunningMark();
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    void* m_handle = nullptr;
};

// Lets a window program print (--version) into the console it was started from.
void UseParentConsole();

// The headless platform that draws kvor-cli's pictures reads fonts only from one folder, Qt's
// own unless told: point it at the system's fonts. Call before the application object exists.
void UseSystemFontsWhenHeadless();

} // namespace kvor
