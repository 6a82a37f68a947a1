#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

// The other end of a start: a real local server on a thread of its own that plays a script on
// each connection and keeps what the callers sent. Everything runs on blocking calls, so the
// test's own thread stays free to run the start under test.
class ScriptedLocalServer {
public:
    // The script gets the connection and a flag that turns true when the test is over.
    using Script = std::function<void(QLocalSocket&, const std::atomic<bool>& stop)>;

    ScriptedLocalServer(const QString& name, Script script) : m_script(std::move(script)) {
        std::promise<bool> listening;
        std::future<bool> ready = listening.get_future();
        // A QThread, not a bare thread: Qt's sockets watch their descriptors only on those.
        m_thread.reset(QThread::create([this, name, &listening] { Run(name, listening); }));
        m_thread->start();
        m_listening = ready.get();
    }
    ~ScriptedLocalServer() { Finish(); }
    ScriptedLocalServer(const ScriptedLocalServer&) = delete;
    ScriptedLocalServer& operator=(const ScriptedLocalServer&) = delete;

    bool Listening() const { return m_listening; }
    // Ends the server and gives everything the callers sent.
    QByteArray Finish() {
        m_stop = true;
        m_thread->wait();
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

    // Scripts of the other ends met on a shared machine.
    static Script Introduce(const QByteArray& line) {
        return [line](QLocalSocket& socket, const std::atomic<bool>& stop) {
            socket.write(line);
            socket.waitForBytesWritten(1000);
            while (!stop && socket.state() == QLocalSocket::ConnectedState) {
                socket.waitForReadyRead(20);
            }
        };
    }
    static Script Trickle() {
        return [](QLocalSocket& socket, const std::atomic<bool>& stop) {
            while (!stop && socket.state() == QLocalSocket::ConnectedState) {
                socket.write("K");
                socket.waitForBytesWritten(100);
                socket.waitForReadyRead(50);
            }
        };
    }
    static Script Flood() {
        return [](QLocalSocket& socket, const std::atomic<bool>& stop) {
            const QByteArray chunk(4096, 'K');
            while (!stop && socket.state() == QLocalSocket::ConnectedState) {
                if (socket.bytesToWrite() < 65536) {
                    socket.write(chunk);
                }
                socket.waitForBytesWritten(20);
            }
        };
    }

private:
    void Run(const QString& name, std::promise<bool>& listening) {
        QLocalServer server;
        const bool ok = server.listen(name);
        listening.set_value(ok);
        while (ok && !m_stop) {
            if (!server.waitForNewConnection(20)) {
                continue;
            }
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                m_script(*socket, m_stop);
                const QByteArray got = socket->readAll();
                const std::lock_guard lock(m_mutex);
                m_received += got;
                delete socket;
            }
        }
    }

    Script m_script;
    std::atomic<bool> m_stop = false;
    bool m_listening = false;
    mutable std::mutex m_mutex;
    QByteArray m_received;
    std::unique_ptr<QThread> m_thread;
};
