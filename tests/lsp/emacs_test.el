;;; emacs_test.el --- Emacs with eglot as the editor of lumvarda-lookup --lsp
;; It shows the diagnostics (eglot puts the source and code before the message) of an Uzbek text (an apostrophe sign and an emoji
;; before the wrong word), applies the quick fix that eglot asks for at the
;; word, sends what is typed, and applies the fix of the whole text.
(require 'eglot)
(require 'project)

(defun lumvarda-fail (format-string &rest arguments)
  (princ (concat "emacs_test: " (apply #'format format-string arguments) "\n") #'external-debugging-output)
  (kill-emacs 1))

(defun lumvarda-expect (actual expected what)
  (unless (equal actual expected)
    (lumvarda-fail "%s: %S instead of %S" what actual expected)))

;; The test's own time limit ends a wait that never ends. In batch, Emacs is
;; never idle: what eglot and flymake do on idle timers is done here.
(defun lumvarda-wait (predicate)
  (while (not (funcall predicate))
    (when eglot--change-idle-timer
      (eglot--signal-textDocument/didChange))
    (flymake-start)
    (accept-process-output nil 0.02)))

(defun lumvarda-covered ()
  "What each diagnostic covers in the buffer, and its message."
  (sort (mapcar (lambda (d)
                  (concat (buffer-substring-no-properties (flymake-diagnostic-beg d) (flymake-diagnostic-end d))
                          " | " (flymake-diagnostic-text d)))
                (flymake-diagnostics))
        #'string<))

(defun lumvarda-apply (actions)
  (dolist (action actions)
    (eglot--apply-workspace-edit (plist-get action :edit))))

(let ((text-file (getenv "TEXT_FILE")))
  (add-hook 'project-find-functions (lambda (_) (cons 'transient (file-name-directory text-file))))
  (find-file text-file)
  (text-mode)
  (setq eglot-send-changes-idle-time 0)
  (eglot '(text-mode) (project-current) 'eglot-lsp-server (list (getenv "LUMVARDA_LOOKUP") "--lsp") "plaintext")
  (let ((opened '("hat | lumvarda [x-h]: hat ==> xat" "xavasni | lumvarda [x-h]: xavasni ==> havasni")))
    (lumvarda-wait (lambda () (equal (lumvarda-covered) opened))))

  ;; At the word after the emoji: its quick fix, and no other.
  (goto-char (point-min))
  (search-forward "xavasni")
  (let ((actions (eglot-code-actions (match-beginning 0) (match-end 0) "quickfix")))
    (lumvarda-expect (mapcar (lambda (a) (plist-get a :title)) actions) '("xavasni ==> havasni")
                     "the actions at the word")
    (lumvarda-apply (list (car actions))))
  (lumvarda-expect (buffer-substring-no-properties (point-min) (line-end-position)) "Koʻrdim 😀 havasni."
                   "the line fixed")

  ;; A word typed at the end.
  (goto-char (point-max))
  (insert "Xavas bor")
  (let ((typed '("Xavas | lumvarda [x-h]: Xavas ==> Havas" "hat | lumvarda [x-h]: hat ==> xat")))
    (lumvarda-wait (lambda () (equal (lumvarda-covered) typed))))

  (lumvarda-apply (eglot-code-actions (point-min) (point-max) "source.fixAll"))
  (lumvarda-expect (buffer-string) "Koʻrdim 😀 havasni.\nxat yozdim\nHavas bor" "the text fixed")
  (lumvarda-wait (lambda () (null (flymake-diagnostics))))

  ;; An error answer to shutdown fails here; eglot ends the process itself
  ;; right after its exit notification, so its status is eglot's.
  (eglot-shutdown (eglot-current-server))
  (princ "emacs_test: passed\n")
  (kill-emacs 0))
