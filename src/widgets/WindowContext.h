#pragma once

#include <QChar>
#include <QString>

namespace kvor {

class MessageService;

// What every dialog reads of the window that opens it: the message service, the decimal
// separator in force (which may change while a dialog is open) and the program's folder.
class WindowContext {
public:
    explicit WindowContext(MessageService& messages) : m_messages(messages) {}
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    MessageService& Messages() const { return m_messages; }

    QChar DecimalSeparator() const { return m_separator; }
    // The separator as the core's number formats take it.
    char SeparatorChar() const { return AsSeparatorChar(m_separator); }
    static char AsSeparatorChar(QChar separator) {
        return separator == QLatin1Char(',') ? ',' : '.';
    }
    void SetDecimalSeparator(QChar separator) { m_separator = separator; }

    // The program's folder with a trailing separator.
    const QString& HomeFolder() const { return m_homeFolder; }

protected:
    ~WindowContext() = default;
    void StoreHomeFolder(const QString& folder) { m_homeFolder = folder; }

private:
    MessageService& m_messages;
    QChar m_separator = QLatin1Char('.');
    QString m_homeFolder;
};

// True when the clipboard holds text.
bool ClipboardOffersText();

} // namespace kvor
