// Frames of any tag applied the way the link applies them: download frames to
// a settings image, logbook records to the 101 lines of the logbook list and
// to the export file, acknowledgements to the blocks of an upload.
//
// Input: byte 0 picks the controller (kind, motor count, switching times per
// day), the rest is the byte stream of the line, cut into frames.
//
// Properties: nothing is written outside the image or the list; a frame that
// stores nothing changes nothing; after every frame each field holds an index
// of its item list; logbook and upload text cannot be broken up by what the
// controller sent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/record_tables.h"
#include "core/settings_image.h"
#include "fuzz_check.h"
#include "image_compare.h"
#include "protocol/features.h"
#include "protocol/framing.h"
#include "protocol/logbook_lines.h"
#include "protocol/settings_wire.h"

using namespace lumivox;

namespace {

DeviceFeatures controllerOf(uint8_t pick)
{
    static const char* const kinds[] = {"VWS 880 W %d %dSTG", "VSS 440 - %d %dS--", "VRS 220 - %d %d---"};
    const int motors = 1 + (pick / 3) % kMotors;
    const int times = 1 + (pick / 24) % kNumbers;
    char identity[32];
    std::snprintf(identity, sizeof identity, kinds[pick % 3], motors, times);
    const DetectedFeatures detected = detectFeatures(identity, 5509);
    FUZZ_CHECK(detected.check == IdentityCheck::Ok);
    return detected.features;
}

bool inList(int32_t index, const ItemList& (*items)())
{
    return !items || (index >= 0 && static_cast<std::size_t>(index) < items().size());
}

void checkItemLists(const SettingsImage& image)
{
    for (const auto& day : image.Schaltzeit)
        for (const auto& motor : day)
            for (const rec::Schaltzeit& entry : motor)
                for (const auto& field : tables::kSchaltzeitFields)
                    FUZZ_CHECK(inList(entry.*field.member, field.items));
    forEachAutomaticKind([&](const auto& kind) {
        for (const auto& profile : image.*kind.records)
            for (const auto& record : profile)
                for (const auto& field : kind.fields)
                    FUZZ_CHECK(inList(record.*field.member, field.items));
    });
    for (const auto& field : tables::kParameterFields)
        FUZZ_CHECK(inList(image.Parameter.*field.member, field.items));
    FUZZ_CHECK(validProfile(image.BearbeitetesProfil));
}

void checkFlag(const wire::FlagRef& flag)
{
    if (flag.table < 0)
        FUZZ_CHECK(validDay(flag.a) && validMotor(flag.b) && validNumber(flag.c));
    else
        FUZZ_CHECK(static_cast<std::size_t>(flag.table) < wire::automaticCodecs().size() && validProfile(flag.a) &&
                   validMotor(flag.b));
}

bool oneLine(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

// The logbook read and save, as far as they depend on the frames.
struct Logbook {
    int32_t count = 0;
    int32_t lastEntry = 0;
    std::vector<std::string> lines = std::vector<std::string>(logbook::kListLines);

    void record(const std::string& payload, bool toFile, const SettingsImage& image)
    {
        std::string rest = payload;
        const ParsedNumbers parsed = ParseNumberList(rest);
        if (!parsed.ok)
            return;
        const std::optional<logbook::Entry> entry = logbook::entryFromNumbers(parsed.numbers);
        if (!entry)
            return;
        const int32_t number = logbook::recordNumber(*entry, lastEntry);
        const long long shown = logbook::displayNumber(count, number);
        if (toFile) {
            FUZZ_CHECK(oneLine(logbook::fileLine(*entry, shown, image.MotorNamen)));
            return;
        }
        const std::optional<int> line = entry->isEnd() ? logbook::endLineAfter(lastEntry) : logbook::listLineOf(number);
        if (line) {
            FUZZ_CHECK(*line >= 0 && *line < logbook::kListLines);
            lines[static_cast<std::size_t>(*line)] = logbook::listLine(*entry, shown, image.MotorNamen);
            FUZZ_CHECK(oneLine(lines[static_cast<std::size_t>(*line)]));
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const DeviceFeatures features = controllerOf(data[0]);
    const wire::Extent extent = wire::Extent::of(features);
    // On the heap, so a write past its end meets a red zone.
    auto image = std::make_unique<SettingsImage>();
    auto before = std::make_unique<SettingsImage>();
    Logbook log;
    std::vector<wire::UploadBlock> plan;
    std::size_t acknowledged = 0;

    ReceiveBuffer buffer;
    buffer.append(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    for (const ReplyFrame& frame : buffer.cutAll()) {
        if (frame.tag == "sla") {
            std::string rest = frame.payload;
            log.count = ParseNumberList(rest).numbers[0];
        } else if (frame.tag == "sld" || frame.tag == "slf") {
            log.record(frame.payload, frame.tag == "slf", *image);
        } else if (frame.tag == "stc") {
            // An upload starts at the first acknowledgement with the image as it is.
            if (acknowledged == 0)
                plan = wire::uploadPlan(*image, features);
            if (acknowledged < plan.size()) {
                for (const wire::FlagRef& flag : plan[acknowledged].flags) {
                    checkFlag(flag);
                    flag.in(*image) = 0;
                }
                ++acknowledged;
            }
        } else {
            *before = *image;
            const wire::FrameResult result = wire::applyFrame(*image, frame.tag, frame.payload, extent);
            FUZZ_CHECK(result.motor >= -1 && result.motor < kMotors);
            // A frame changes its own record only, whatever its numbers: a
            // download that did not read it puts back exactly that.
            if (result.record && result.stored) {
                FUZZ_CHECK(!wire::recordPlace(*result.record, *image).empty());
                wire::copyRecord(*image, *before, *result.record);
                FUZZ_CHECK(fuzz::sameImage(*image, *before));
                wire::applyFrame(*image, frame.tag, frame.payload, extent);
            }
            if (result.stored)
                checkItemLists(*image);
            else
                FUZZ_CHECK(fuzz::sameImage(*image, *before));
        }
    }

    // An upload sends every name as one field of its own.
    for (const std::string& name : image->MotorNamen) {
        const std::string field = wire::nameField(name);
        FUZZ_CHECK(field.size() == 12 && oneLine(field));
    }
    return 0;
}
