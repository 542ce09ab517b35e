// The window of variant 3 with a decimal comma, headless, its error and
// warning boxes and its file choosers answered by the test: what each box
// said, each open dialog's title and start folder and each save request are
// kept; an open dialog answers `answer`, a save dialog `saveAs`.
#pragma once

#include "atmosphere/window/form.h"
#include "platform/forms.h"
#include "platform/transfer.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

class AnsweredWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
        platform::SetWarningHandler([this](const std::string& m) { warnings.push_back(m); });
        platform::SetOpenFileChooser([this](const platform::OpenRequest& r) {
            asked.push_back(r.title);
            startedIn.push_back(Canonical(r.startFolder));
            return std::optional<std::string>(answer);
        });
        platform::SetSaveFileChooser([this](const platform::SaveRequest& r) {
            saves.push_back(r);
            return std::optional<std::string>(saveAs);
        });
    }
    void TearDown() override
    {
        platform::SetErrorHandler({});
        platform::SetWarningHandler({});
        platform::SetOpenFileChooser({});
        platform::SetSaveFileChooser({});
    }

    static std::string Canonical(const std::string& path)
    {
        return QFileInfo(QString::fromStdString(path)).canonicalFilePath().toStdString();
    }
    std::string Title() const { return form.windowTitle().toStdString(); }
    // Writes `text` to the file `name` of the test's folder; returns its path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    QTemporaryDir dir;
    atmosphere::TForm1 form{3, ','};
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> asked;
    std::vector<std::string> startedIn;  // each open dialog's start folder, canonical
    std::string answer;
    std::vector<platform::SaveRequest> saves;
    std::string saveAs;
};
