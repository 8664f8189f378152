#pragma once
// The sections of the report, each added to the flow in page order.

#include <QString>
#include <QStringList>
#include <string_view>

#include "report/report.h"
#include "report/report_layout.h"

namespace lumivox::report {

// What a known type holds, as a download reads it from the controller;
// without a type, everything.
//
// The motors the report lists: the type's, else all eight.
int shownMotors(const ReportInput& input);
// The switching-time numbers per day.
int timesPerDay(const ReportInput& input);
// An automatic by its file stem, a parameter by its member.
bool automaticShown(std::string_view stem, const ReportInput& input);
bool parameterShown(const ReportInput& input, int32_t rec::Parameter::*member);

// "Motor 3: Bad, oben", or "Motor 8" for a motor without a name of its own.
QString motorTitle(const SettingsImage& image, int motor);
// The titles of the automatics a known type lacks, in the settings file's
// order; none when the type is unknown.
QStringList missingAutomatics(const ReportInput& input);

// A motor: its switching times in clock order, its week as bars, every
// automatic in both profiles.
void addMotor(Flow& flow, const ReportInput& input, int motor);

}  // namespace lumivox::report
