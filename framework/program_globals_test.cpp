// A program's globals handed to the framework once, and the procedure set-up built on them.
#include "framework/program_globals.h"

#include <gtest/gtest.h>

#include "framework/error_class.h"
#include "framework/table_managers.h"
#include "framework/toolbar_class.h"
#include "framework/window_manager.h"
#include "runtime/window.h"

namespace {

// These are thread_local like a program's own globals, and the lambdas below capture nothing,
// which is what lets them convert to the plain function pointers ProgramGlobalsDecl holds.
thread_local std::uint8_t GlobalRequest = 0;
thread_local std::uint8_t GlobalResponse = 0;
thread_local std::int32_t VCRRequest = 0;

// Sets the globals up for one test and forgets them afterwards.
class ProgramGlobalsTest : public ::testing::Test {
 protected:
  fw::ErrorClass errors;
  fw::ErrorStatusClass status;

  ProgramGlobalsTest() {
    // The error manager is initialised before it is handed over; SetProgramGlobals also makes it
    // the table managers' error manager, which the first test checks.
    errors.Init(status);
    fw::SetProgramGlobals({.errors = &errors,
                           .request = [] { return &GlobalRequest; },
                           .response = [] { return &GlobalResponse; },
                           .vcr_request = [] { return &VCRRequest; }});
  }
  ~ProgramGlobalsTest() override {
    // Handing over an empty set resets every member to null before errors is killed, so the
    // globals never point at a dead manager and later tests start without globals.
    fw::SetProgramGlobals({});
    errors.Kill();
  }
};

TEST_F(ProgramGlobalsTest, InitProcedureTakesTheRequestAndClearsTheGlobals) {
  EXPECT_EQ(fw::TableErrors(), &errors);  // the table managers report to the program's errors
  rt::Window window;
  fw::WindowManager w(window);
  fw::ToolbarClass toolbar;
  GlobalRequest = fw::ChangeRecord;
  GlobalResponse = fw::RequestCompleted;
  ASSERT_EQ(w.InitProcedure("Browse:Test", 7, &toolbar), fw::Level_Benign);
  EXPECT_EQ(w.Request, fw::ChangeRecord);
  EXPECT_EQ(w.OriginalRequest, fw::ChangeRecord);
  EXPECT_EQ(w.FirstField, 7);
  EXPECT_EQ(w.VCRRequest, &VCRRequest);
  EXPECT_EQ(w.Errors, &errors);
  EXPECT_EQ(w.RegisteredToolbar(), &toolbar);
  // InitProcedure copies the request into the manager and then zeroes both globals.
  EXPECT_EQ(GlobalRequest, 0);
  EXPECT_EQ(GlobalResponse, 0);
  EXPECT_EQ(errors.GetProcedureName(), "Browse:Test");

  ASSERT_EQ(w.Kill(), fw::Level_Benign);  // pops the name InitProcedure pushed
  EXPECT_EQ(errors.GetProcedureName(), "");
}

TEST_F(ProgramGlobalsTest, CallProcedurePassesTheRequestAndReturnsTheResponse) {
  // seen is static so that the capture-free lambda can use it and still convert to rt::Procedure;
  // it is reset here because a static keeps its value between runs.
  static int seen = -1;
  seen = -1;
  const int response = fw::CallProcedure(
      [] {
        seen = GlobalRequest;
        GlobalResponse = fw::RequestCompleted;
      },
      fw::SelectRecord);
  EXPECT_EQ(seen, fw::SelectRecord);
  EXPECT_EQ(response, fw::RequestCompleted);
}

// A plain TEST without the fixture, so the globals are the empty set: the request reads as 0, and
// CallProcedure returns 0 because there is no response accessor.
TEST(ProgramGlobals, WithoutGlobalsTheSetUpLeavesThemOut) {
  rt::Window window;
  fw::WindowManager w(window);
  ASSERT_EQ(w.InitProcedure("Browse:Test", 3, nullptr), fw::Level_Benign);
  EXPECT_EQ(w.Request, 0);
  EXPECT_EQ(w.FirstField, 3);
  EXPECT_EQ(w.VCRRequest, nullptr);
  EXPECT_EQ(w.Errors, nullptr);
  EXPECT_FALSE(w.HasToolbar());
  EXPECT_EQ(fw::CallProcedure([] {}, fw::InsertRecord), 0);
}

}  // namespace
