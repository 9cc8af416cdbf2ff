/*
 * Carries a command line through to an exit status: RunCommandLine parses the arguments, then
 * prints the help or version text or hands the options to RunBatch, which runs a pipeline.
 * Exceptions derived from std::exception end as a message and ExitFailure.
 */
#include "BatchRunner.h"

#include "BatchPipeline.h"
#include "ProgramName.h"
#include "PuzzleText.h"

#include <cerrno>
#include <cstring>
#include <new>

int RunBatch(const TCliOptions& Options, TBatchIo& Io, TPuzzleSolver Solver)
{
    TBatchPipeline Pipeline(Options, Io, std::move(Solver));
    return Pipeline.Run();
}

namespace {

// Writes Text to standard output, or says on standard error why it could
// not be written.
int WriteText(const std::string& Text, TBatchIo& Io)
{
    if (Io.Out.Write(Text))
        return ExitSuccess;
    // An ErrorCode of 0 is replaced by EIO, since strerror(0) would describe a success.
    Io.Err.Write(Diagnostic("write error", std::strerror(Io.Out.ErrorCode() != 0 ? Io.Out.ErrorCode() : EIO)));
    return ExitFailure;
}

}

int RunCommandLine(const std::vector<std::string>& Args, TBatchIo& Io)
{
    try {
        const TParsedCommandLine Parsed = ParseCommandLine(Args);
        if (!Parsed.Ok) {
            Io.Err.Write(std::string(ProgramName) + ": " + Parsed.Error + "\nTry '" + ProgramName +
                         " --help' for more information.\n");
            return ExitFailure;
        }
        // Help is tested before Version, so with both options only the help is written.
        if (Parsed.Options.Help)
            return WriteText(HelpText(), Io);
        if (Parsed.Options.Version)
            return WriteText(VersionText(), Io);
        return RunBatch(Parsed.Options, Io);
    } catch (const std::bad_alloc&) {
        // This handler must stand before the one for std::exception, the base class, which would
        // otherwise catch bad_alloc too.
        Io.Err.Write("orvi-sudoku: out of memory\n");
    } catch (const std::exception& E) {
        // Out of descriptors for the wake pipe, for one.
        Io.Err.Write(Diagnostic("error", E.what()));
    }
    return ExitFailure;
}
