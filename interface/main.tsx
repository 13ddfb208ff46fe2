import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { configureServiceBaseUrl } from './service';
import { isHosted } from './platform';
import { MainLayout } from './shell/layout/MainLayout';
// Each feature's clean-up of the user's local data, registered before anyone can sign out.
import './interview/userData';
import './training/userData';
import './styles.css';

configureServiceBaseUrl(isHosted());

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <MainLayout />
  </StrictMode>,
);
