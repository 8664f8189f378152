/*
 * Formats and writes manual-motor, time-signal and wind-reset commands to the controller link, and
 * turns the link's "sds" and "sts" replies into signals. The running flag of the time signal is
 * only set and cleared here. Ticks neither check nor change it.
 */
#include "session/live_commands.h"

#include "protocol/controller_link.h"

namespace lumivox {

LiveCommands::LiveCommands(ControllerLink& link, QObject* parent) : QObject(parent), link_(link)
{
    subscription_ = link_.subscribe({"sds", "sts"}, [this](const ReplyFrame& f) {
        if (f.tag == "sts")
            emit timeSignalEnded();
        else if (const std::optional<PayloadNumbers> n = link_.parseNumbers(f))
            emit signalState((*n)[0] == 1);
    });
}

QByteArray LiveCommands::motorCommand(int motor)
{
    // motorCommand(3) gives " rhb3\r".
    return QByteArrayLiteral(" rhb") + QByteArray::number(motor) + '\r';
}

QByteArray LiveCommands::directionCommand(int index)
{
    static const char* const kDirections[] = {"up", "off", "down"};
    // An index outside 0..2 sends only the tail: directionCommand(1) gives "off\r123\r + sti\r",
    // directionCommand(5) gives "\r123\r + sti\r".
    const QByteArray direction = index >= 0 && index < 3 ? QByteArray(kDirections[index]) : QByteArray();
    return direction + "\r123\r + sti\r";
}

void LiveCommands::enterManualControl()
{
    link_.write(QByteArrayLiteral(" rhi\r"));
}

void LiveCommands::manualControl(int motor, int index)
{
    link_.write(motorCommand(motor));
    link_.write(directionCommand(index));
}

void LiveCommands::leaveManualControl()
{
    link_.write(QByteArrayLiteral(" rhe\r"));
}

void LiveCommands::startTimeSignal()
{
    link_.write(QByteArrayLiteral(" sdr"));
    timeSignalRunning_ = true;
}

void LiveCommands::timeSignalTick()
{
    link_.write(QByteArrayLiteral(" sti"));
    link_.write(QByteArrayLiteral(" sds"));
}

void LiveCommands::stopTimeSignal()
{
    // Sends nothing to the controller; stopping only clears the flag.
    timeSignalRunning_ = false;
}

void LiveCommands::resetMaxWind()
{
    link_.writeCounted(QByteArrayLiteral("swl"));
}

}  // namespace lumivox
