#include "platform/WindowsIntegration.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QByteArray>
#include <QDir>

#include <cstdio>
#include <windows.h>
#endif

namespace kvor {

#ifdef Q_OS_WIN

namespace {

// Seen from every session; a user who may not create it still gets one in their own session.
constexpr wchar_t RunningMutexGlobal[] = L"Global\\KVOR-program-running";
constexpr wchar_t RunningMutexLocal[] = L"Local\\KVOR-program-running";

} // namespace

RunningMark::RunningMark() {
    m_handle = ::CreateMutexW(nullptr, FALSE, RunningMutexGlobal);
    if (m_handle == nullptr) {
        m_handle = ::CreateMutexW(nullptr, FALSE, RunningMutexLocal);
    }
}

RunningMark::~RunningMark() {
    if (m_handle != nullptr) {
        ::CloseHandle(m_handle);
    }
}

void UseParentConsole() {
    // Output already redirected to a file or pipe reaches it without help.
    if (::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) {
        return;
    }
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

void UseSystemFontsWhenHeadless() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        return;
    }
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    const QString fonts =
        QDir::fromNativeSeparators(QString::fromWCharArray(windows, static_cast<int>(length))) +
        QStringLiteral("/Fonts");
    qputenv("QT_QPA_FONTDIR", fonts.toLocal8Bit());
}

#else

RunningMark::RunningMark() = default;
RunningMark::~RunningMark() = default;
void UseParentConsole() {}
void UseSystemFontsWhenHeadless() {}

#endif

} // namespace kvor
