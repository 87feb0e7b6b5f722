#ifndef STDSTREAMCAPTURE_H
#define STDSTREAMCAPTURE_H

#include <string>

// Captures what is written to a standard stream (1 = stdout, 2 = stderr) at the
// descriptor level, so printf, std::cout and VTK's own output are all seen.
class StdStreamCapture
{
public:
    explicit StdStreamCapture(int fd);
    ~StdStreamCapture();
    StdStreamCapture(const StdStreamCapture&) = delete;
    StdStreamCapture& operator=(const StdStreamCapture&) = delete;

    // Stops capturing (if still running) and returns everything captured.
    std::string finish();

private:
    int fd;
    int savedFd = -1;
    int tempFd = -1;
    std::string text;
};

#endif
