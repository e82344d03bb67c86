/*
 * Checks which request ReadCommandLine makes of an argument list, and that the version and help
 * texts name the program.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

TEST(ReadCommandLine, TakesHelpVersionAndFit) {
    // The first argument decides: a command word there wins whatever follows, so "fit" "--help" is
    // Fit and not Help, while the same word after another argument is a usage error. --help and
    // --version must stand alone.
    const std::pair<std::vector<std::string>, CommandLineRequest> cases[] = {
        {{}, CommandLineRequest::Run},
        {{"--help"}, CommandLineRequest::Help},
        {{"--version"}, CommandLineRequest::Version},
        {{"-h"}, CommandLineRequest::UsageError},
        {{"sites.SIT"}, CommandLineRequest::UsageError},
        {{"--help", "--version"}, CommandLineRequest::UsageError},
        {{""}, CommandLineRequest::UsageError},
        {{"fit"}, CommandLineRequest::Fit},
        {{"fit", "--help"}, CommandLineRequest::Fit},
        {{"fit", "a.iod", "b.iod"}, CommandLineRequest::Fit},
        {{"predict", "--help"}, CommandLineRequest::Predict},
        {{"a.tle", "predict"}, CommandLineRequest::UsageError},
        {{"identify", "--catalog", "c.tle", "a.iod"}, CommandLineRequest::Identify},
        {{"a.iod", "identify"}, CommandLineRequest::UsageError},
        {{"a.iod", "fit"}, CommandLineRequest::UsageError},
        {{"--help", "fit"}, CommandLineRequest::UsageError}};
    for (const auto& [arguments, want] : cases)
        EXPECT_EQ(ReadCommandLine(arguments), want) << arguments.size();
}

TEST(VersionText, NamesTheProgram) {
    // rfind from position 0 can match at the start alone, so this tests a prefix.
    EXPECT_EQ(VersionText().rfind("tarnex ", 0), 0u);
    EXPECT_NE(HelpText().find("Usage: tarnex"), std::string::npos);
}
