// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A process-wide service that tests replace: Service::current() answers the replacement
// while one exists (the newest, when they nest), otherwise the system's implementation.
//
//   class DesktopOpener : public Replaceable<DesktopOpener> { ... static DesktopOpener& system();
//   }; class RecordingDesktopOpener : public Replacement<DesktopOpener> { ... };

template <class Service> class Replaceable {
  public:
    static Service& current() { return replacement ? *replacement : Service::system(); }

  protected:
    template <class> friend class Replacement;
    inline static Service* replacement = nullptr;
};

template <class Service> class Replacement : public Service {
  public:
    Replacement() : previous(Service::replacement) { Service::replacement = this; }
    ~Replacement() override { Service::replacement = previous; }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

  private:
    Service* previous;
};
