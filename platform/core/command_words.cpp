#include "platform/core/command_words.h"

#include <QCommandLineOption>

#include <algorithm>

namespace platform {

CommandWords::CommandWords(std::vector<CommandOption> options, SingleDash singleDash) : options_(std::move(options))
{
    if (singleDash == SingleDash::Name)
        parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CommandOption& option : options_)
        parser_.addOption(option.takesValue ? QCommandLineOption(option.names, {}, QStringLiteral("valeur"))
                                            : QCommandLineOption(option.names));
}

CommandWord CommandWords::Read(std::string_view text)
{
    CommandWord word;
    const std::size_t equals = text.find('=');
    word.written = std::string(text.substr(0, equals));
    const QString qtext = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    // A value-taking option alone in its word fails Qt's parse for want of
    // its value, which is the next word; a value joined to one that takes
    // none fails it too: the name found is what counts.
    parser_.parse({QStringLiteral("program"), qtext});
    const QStringList found = parser_.optionNames();
    if (!parser_.unknownOptionNames().isEmpty() || found.size() != 1) {
        word.fault = CommandWord::Unknown;
        return word;
    }
    const QString& name = found.front();
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [&](const CommandOption& candidate) { return candidate.names.contains(name); });
    word.option = static_cast<int>(option - options_.begin());
    word.name = name.toLocal8Bit().toStdString();
    if (option->asWritten && word.written != (name.size() == 1 ? "-" : "--") + word.name) {
        word.fault = CommandWord::Unknown;
        return word;
    }
    if (equals != std::string_view::npos) {
        if (!option->takesValue) {
            // An option of the program's own is no option with a value.
            word.fault = option->asWritten ? CommandWord::Unknown : CommandWord::TakesNoValue;
            return word;
        }
        word.joinedValue = std::string(text.substr(equals + 1));
    } else if (option->takesValue) {
        word.valueFollows = true;
    }
    return word;
}

}  // namespace platform
