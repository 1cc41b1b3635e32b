// corvane_core gathers the subsystem libraries; this unit only gives the archive a member.
namespace corvane {
const char* coreLibraryName() { return "corvane_core"; }
}
