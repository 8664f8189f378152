#pragma once
// How virelta-sim's replies reach the line: all at once, paced at a baud
// rate (ten bits a character), or in random small chunks so a reader sees
// partial frames; optionally through a USB adapter that holds short rests.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <random>
#include <string>

namespace virelta_sim {

class Pacer : public QObject {
public:
    static constexpr std::size_t kBacklog = 1 << 20;

    Pacer(int fd, int baud, bool randomChunks, unsigned seed, bool precise = false);
    // Paced delivery to a function instead of the line (the PC's input).
    Pacer(std::function<void(const std::string&)> sink, int baud);

    // A USB adapter between us and the PC: it passes on full packets at
    // once and holds a short rest back for ms milliseconds (FTDI's latency
    // timer).
    void setAdapterLatency(int ms);
    // What has not gone out yet is lost, as when the cable is pulled.
    void drop();
    void setHeld(bool held);
    void send(const std::string& bytes);

private:
    void flush();
    void writeOut(std::size_t count);
    // Bytes the adapter holds go to the line, up to count of them.
    void passOn(std::size_t count);

    // Payload bytes of one USB packet of an FTDI adapter.
    static constexpr std::size_t kPacket = 62;

    int fd_;
    int latencyMs_ = 0;
    std::string adapter_;
    QTimer adapterTimer_;
    int baud_;
    bool randomChunks_;
    std::mt19937 random_;
    std::string pending_;
    QTimer timer_;
    QElapsedTimer clock_;
    double budget_ = 0;
    bool held_ = false;
    std::function<void(const std::string&)> sink_;
};

}  // namespace virelta_sim
