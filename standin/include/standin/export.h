// Symbol export for the stand-in host's own libraries.
#ifndef STANDIN_EXPORT_H
#define STANDIN_EXPORT_H

#if defined(_WIN32)
#define STANDIN_API __declspec(dllexport)
#else
#define STANDIN_API __attribute__((visibility("default")))
#endif

#endif  // STANDIN_EXPORT_H
