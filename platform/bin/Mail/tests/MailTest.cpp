// The Mail stand-in hands the message to sendmail with its headers, and
// refuses what would turn into headers or options.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

using tvtest::ScratchDir;

// A sendmail that records its arguments (one a line) and its input.
void writeFakeSendmail(const ScratchDir& scratch) {
  // The script writes its records into the folder it lies in, so each test finds them in its own
  // scratch folder. The arguments go one to a line, which shows where one ends and the next
  // begins.
  std::string fake = scratch.write("sendmail",
                                   "#!/bin/sh\n"
                                   "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                                   "cat > \"$(dirname \"$0\")/message\"\n");
  // Without the execute permission the script could not be run as a command.
  chmod(fake.c_str(), 0755);
}

tvtest::ProgramResult mail(const ScratchDir& scratch, std::vector<std::string> args,
                           const std::string& input) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/Mail");
  request.args = std::move(args);
  request.input = input;
  // The scratch folder comes first so that the fake is found before a real sendmail; the other two
  // supply the tools the script calls.
  request.env["PATH"] = scratch.path() + ":/usr/bin:/bin";
  return tvtest::run(request);
}

TEST(MailStandIn, SendsTheInputWithSubjectAndAddressesThroughSendmail) {
  ScratchDir scratch;
  writeFakeSendmail(scratch);
  // The second address argument holds two addresses. They must reach sendmail as separate
  // arguments, yet stand together in the To line.
  auto result = mail(scratch,
                     {"-s", "Tarvo support", "help@example.com", "b@example.org, c@example.net"},
                     "line one\nline two\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(tvtest::readFile(scratch.file("args")),
            "-oi\nhelp@example.com\nb@example.org\nc@example.net\n");
  EXPECT_EQ(tvtest::readFile(scratch.file("message")),
            "To: help@example.com, b@example.org, c@example.net\nSubject: Tarvo support\n\n"
            "line one\nline two\n");
}

TEST(MailStandIn, ASubjectStaysOneHeaderLine) {
  ScratchDir scratch;
  writeFakeSendmail(scratch);
  // The line break in the subject must become a space, so that the Bcc text stays part of the
  // subject and adds no recipient.
  auto result = mail(scratch, {"-s", "a\nBcc: x@example.com", "help@example.com"}, "text\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(tvtest::readFile(scratch.file("message")),
            "To: help@example.com\nSubject: a Bcc: x@example.com\n\ntext\n");
}

TEST(MailStandIn, RefusesBadAddressesAndMissingTransport) {
  ScratchDir scratch;
  writeFakeSendmail(scratch);
  // In order: no address, one that starts like an option, one with a space, one with a line break,
  // an empty one and a lone separator. All share a scratch folder, so a message sent by one case
  // would also fail those after it.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"-s", "x"}, {"-s", "x", "-oQ/tmp"}, {"a@example.com -oQ/tmp"},
           {"a@example.com\nBcc: b@example.com"}, {""}, {" , "}}) {
    auto result = mail(scratch, args, "text\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(tvtest::fileExists(scratch.file("message")));
  }
  // Only the check below needs a machine without sendmail; the refusals above have already been
  // tested when this skips.
  if (tvtest::fileExists("/usr/sbin/sendmail") || tvtest::fileExists("/usr/lib/sendmail"))
    GTEST_SKIP() << "this machine has a sendmail";
  ScratchDir empty;
  auto result = mail(empty, {"help@example.com"}, "text\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no mail transport"), std::string::npos);
}

}  // namespace
