#include "Output.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

bool TFdOutput::Write(std::string_view Bytes)
{
    if (FErrorCode != 0)
        return false;
    while (!Bytes.empty()) {
        const ssize_t N = ::write(FFd, Bytes.data(), Bytes.size());
        if (N < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd P{FFd, POLLOUT, 0};
                ::poll(&P, 1, -1);
                continue;
            }
            FErrorCode = errno;
            return false;
        }
        Bytes.remove_prefix(static_cast<size_t>(N));
    }
    return true;
}

bool IsStreaming(const TOutput& Output)
{
    struct stat S;
    const int Fd = Output.Fd();
    if (Fd < 0 || ::fstat(Fd, &S) != 0)
        return false;
    return S_ISFIFO(S.st_mode) || S_ISSOCK(S.st_mode) || ::isatty(Fd) == 1;
}

void TOrderedWriter::ToOut(std::string_view S)
{
    if (S.empty())
        return;
    if (!FErrBuffer.empty())
        FlushErr();
    FOutBuffer.append(S);
    if (FOutBuffer.size() >= 64 * 1024)
        FlushOut();
}

void TOrderedWriter::ToErr(std::string_view S)
{
    if (S.empty())
        return;
    if (!FOutBuffer.empty())
        FlushOut();
    FErrBuffer.append(S);
}

void TOrderedWriter::EndOfPass()
{
    if (FStreaming)
        FlushOut();
    FlushErr();
}

void TOrderedWriter::Flush()
{
    FlushOut();
    FlushErr();
}

void TOrderedWriter::FlushOut()
{
    if (FOutError == 0 && !FOutBuffer.empty() && !FOut.Write(FOutBuffer))
        FOutError = FOut.ErrorCode() != 0 ? FOut.ErrorCode() : EIO;
    FOutBuffer.clear();
}

void TOrderedWriter::FlushErr()
{
    if (!FErrBuffer.empty() && !FErr.Write(FErrBuffer))
        FErrFailed = true;
    FErrBuffer.clear();
}
