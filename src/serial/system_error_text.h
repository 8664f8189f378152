#pragma once
// German words for what the system reports. Its own words (strerror, and Qt's
// errorString() of a file or a port, which passes them on) are English on
// most machines; a message for the user carries these instead.

#include <QString>

namespace lumivox {

// The German words for errno error, lower-case to follow a colon ("keine
// Berechtigung"); "Systemfehler N" for one without words of its own.
QString systemErrorText(int error);

// text with the system's words for any errno this knows replaced by the
// German ones; the rest of the text is left as it is.
QString withGermanSystemText(const QString& text);

// Why device cannot be a serial port at all, as a sentence naming it: it is a
// folder, a file or a device that is no terminal ("/etc/passwd ist keine
// serielle Schnittstelle"). Empty for a terminal device, and for one that is
// missing, forbidden or busy (the port's own text says what to do about
// those). Opens a device node to ask it, never a file.
QString notASerialPortText(const QString& device);

}  // namespace lumivox
