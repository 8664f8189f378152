// ports: the serial ports under the numbers the window gives them, which are
// also what --port COMn opens. Reads the system's list only: shell completion
// calls it, so it opens nothing and answers at once.
#include <cstdio>

#include "cli/commands.h"
#include "core/text.h"
#include "serial/line_port.h"
#include "serial/port_file.h"
#include "serial/port_file_location.h"

namespace lumivox::cli {

namespace {

// What the system says of a device besides its path; empty when nothing.
QString adapterText(const SerialDevice& device)
{
    const QString label = device.label();
    const QString path = QStringLiteral(" \u2013 ") + device.path;
    if (label == device.path)
        return {};
    return label.endsWith(path) ? label.chopped(path.size()) : label;
}

}  // namespace

QStringList comPortDevices(const QList<SerialDevice>& devices)
{
    QStringList ports;
#ifdef Q_OS_WIN
    // "COM n" is the system's COMn.
    ports = QStringList(kComPorts);
    for (const SerialDevice& d : devices)
        if (const int n = comPortNumber(d.path))
            ports[n - 1] = d.path;
#else
    const std::filesystem::path file = portFilePath();
    const QStringList assigned =
        assignComPorts(devices, readPortFile(file), QString::fromStdString(readPortAdapter(file)), kComPorts);
    for (int n = 1; n <= kComPorts; ++n)
        ports << deviceForComPort(n, assigned);
#endif
    return ports;
}

QStringList portLines(const QList<SerialDevice>& devices, const QStringList& comDevices)
{
    QStringList lines;
    for (qsizetype i = 0; i < comDevices.size(); ++i) {
        const QString& path = comDevices[i];
        if (path.isEmpty())
            continue;
        QString adapter;
        for (const SerialDevice& d : devices)
            if (d.path == path)
                adapter = adapterText(d);
        // The system's words may hold a tab or a line break: each column
        // shows its controls, so the columns stay three.
        lines << QStringLiteral("COM%1\t%2\t%3")
                     .arg(i + 1)
                     .arg(withVisibleControls(path), withVisibleControls(adapter));
    }
    return lines;
}

QString deviceForPort(const QString& argument)
{
    const int n = comPortNumber(argument);
    if (n == 0)
        return argument;
#ifdef Q_OS_WIN
    // COMn opens whether or not the system lists it.
    return deviceForComPort(n);
#else
    return comPortDevices(listSerialDevices()).value(n - 1);
#endif
}

int runPorts(const QStringList&)
{
    const QList<SerialDevice> devices = listSerialDevices();
    const QStringList lines = portLines(devices, comPortDevices(devices));
    for (const QString& line : lines)
        std::fputs(terminalBytes(line + QLatin1Char('\n')).constData(), stdout);
    // A person at the terminal learns why the list is empty; a script gets
    // nothing to read.
    if (lines.isEmpty() && stderrIsTerminal())
        printLine(stderr, QStringLiteral("Das System meldet keine serielle Schnittstelle."));
    return 0;
}

}  // namespace lumivox::cli
